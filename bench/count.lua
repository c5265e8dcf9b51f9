-- 44,000,000 passes adding to a total
local total = 0
for i = 1, 44000000 do
  total = total + i
end
print(total)
