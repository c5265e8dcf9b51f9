-- The twin of words.kiv: a text of 1,200,000 words built from several pieces per
-- pass, then split at its spaces and each word counted. Lua's strings cannot
-- grow in place, so the pieces are gathered and joined once, as Lua programs do.
local parts = {"start"}
for i = 1, 1200000 do
  parts[#parts + 1] = " w" .. (i % 1000)
end
local text = table.concat(parts)
local counts, n = {}, 0
for w in text:gmatch("[^ ]+") do
  n = n + 1
  counts[w] = (counts[w] or 0) + 1
end
print("語数　" .. n)
print("w7の数　" .. counts["w7"])
print("w0の数　" .. counts["w0"])
