-- building a 10,000,000-character text by joining. Lua's strings cannot grow in
-- place, so the pieces are gathered and joined once, as Lua programs do.
local parts = {}
for i = 1, 10000000 do
  parts[i] = "a"
end
local s = table.concat(parts)
print(#s)
