-- The twin of dict.kiv: keys folded to lower case as the dictionary compares
-- them; the values kept as text.
local d = {}
for i = 1, 400000 do
  d[string.lower("k" .. i)] = tostring(i)
end
local total = 0
for i = 1, 400000 do
  total = total + tonumber(d[string.lower("k" .. i)])
end
for i = 1, 400000 do
  local key = "K" .. i
  total = total + tonumber(d[string.lower(key)])
end
print(total)
