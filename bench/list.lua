-- filling and reading a 200,000-item list, its items kept as text
local items = {}
for i = 1, 200000 do
  items[i] = tostring(i)
end
local total = 0
for i = 1, 200000 do
  total = total + tonumber(items[i])
end
print(total)
