-- filling and reading a 2,000,000-item list, its items kept as text
local items = {}
for i = 1, 2000000 do
  items[i] = tostring(i)
end
local total = 0
for i = 1, 2000000 do
  total = total + tonumber(items[i])
end
print(total)
