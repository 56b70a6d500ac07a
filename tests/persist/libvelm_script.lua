-- Drives the libvelm module from the stock interpreter:
--   lua5.1 libvelm_script.lua <folder of libvelm.so> <scratch folder>
-- Prints one line per check and "libvelm script: ok" at the end; argument
-- errors and failures are checked by the embedded host's tests.
local libdir, scratch = arg[1], arg[2]
package.cpath = libdir .. "/?.so;" .. package.cpath
local libvelm = require "libvelm"

local function check(label, condition)
  if not condition then error("check failed: " .. label, 2) end
  print("ok " .. label)
end

-- The input is made by the module itself: a new stereo document saved as WAVE.
local input = scratch .. "/stereo.wav"
local stereo = libvelm:new("AUTO[sr=44100,nc=2]")
check("new with a format", stereo ~= nil and stereo:save(input))

local doc, err = libvelm.open(input)
check("open answers a document", doc ~= nil and err == nil)
check("the document prints", tostring(doc):match("^VELMAUDIO object at 0x") ~= nil)
check("save under a new name and type", doc:save(scratch .. "/copy.aiff") == true)
check("save in place", doc:save() == true)

local again = libvelm.open(scratch .. "/copy.aiff", "AUTO")
check("reopen the saved file", again ~= nil)
check("save the reopened file in a named format", again:save(scratch .. "/back.wav", "WAVE"))

local none, message = libvelm.open(scratch .. "/missing.wav")
check("open of a missing file", none == nil and message == "Unable to open VELMAUDIO.")

local plain = libvelm:new()
check("new without a format", plain ~= nil and plain:save(scratch .. "/plain.wav"))

-- Four documents were made; each is collected once.
doc, again, plain, stereo = nil, nil, nil, nil
collectgarbage()
collectgarbage()
print("libvelm script: ok")
