-- The twin of tables.kiv: the same 200,000-row table, built the same way, and
-- the same search, count, sum, average, maximum and filter over it. Texts that
-- grow are gathered as pieces and joined, as Lua programs do.
local CRLF = "\r\n"

local function split(text, sep)
  local out, from = {}, 1
  while true do
    local at = string.find(text, sep, from, true)
    if not at then
      out[#out + 1] = string.sub(text, from)
      return out
    end
    out[#out + 1] = string.sub(text, from, at - 1)
    from = at + #sep
  end
end

-- the separators in text, plus one: how many items the joined text holds
local function count_items(text, sep)
  local n, from = 1, 1
  while true do
    local at = string.find(text, sep, from, true)
    if not at then return n end
    n, from = n + 1, at + #sep
  end
end

local function number_text(v)
  if v == math.floor(v) then return string.format("%.0f", v) end
  for digits = 1, 17 do
    local s = string.format("%." .. digits .. "g", v)
    if tonumber(s) == v then return s end
  end
end

local blocks = {}
for k = 0, 199 do
  local block = {}
  for j = 1, 1000 do
    local i = k * 1000 + j
    block[j] = "r" .. i .. "," .. (i * 7) % 1000 .. ",g" .. i % 13 .. CRLF
  end
  blocks[#blocks + 1] = table.concat(block)
end
local tbl = table.concat(blocks)
local rows = split(tbl, CRLF)

local function column(n)
  local out = {}
  for r, row in ipairs(rows) do
    out[r] = split(row, ",")[n] or ""
  end
  return out
end

print("行数　" .. count_items(string.sub(tbl, 1, -3), CRLF))
local found = {}
for r, c in ipairs(column(1)) do
  if c == "r77777" then found[#found + 1] = tostring(r) end
end
print("r77777の行　" .. table.concat(found, ","))
found = {}
for r, c in ipairs(column(3)) do
  if c == "g7" then found[#found + 1] = rows[r] end
end
print("g7の行数　" .. count_items(table.concat(found, CRLF), CRLF))
local values = column(2)
local sum, count, max = 0.0, 0, nil
for _, c in ipairs(values) do
  if c ~= "" then
    local v = tonumber(c) + 0.0
    sum, count = sum + v, count + 1
    if not max or v > max then max = v end
  end
end
print("値の合計　" .. number_text(sum))
print("値の平均　" .. number_text(sum / count))
print("値の最大　" .. number_text(max))
local with, without = {}, {}
for _, c in ipairs(values) do
  if c ~= "" and string.find(c, "7", 1, true) then with[#with + 1] = c else without[#without + 1] = c end
end
print("7を含む値　" .. count_items(table.concat(with, ","), ","))
print("7を含まない値　" .. count_items(table.concat(without, ","), ","))
