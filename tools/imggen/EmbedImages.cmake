# Writes a C++ source that holds image files as byte arrays and registers them with the platform layer at start-up.
# -DOUTPUT=<source> -DIMAGES=<id:hotX:hotY:path|...>
string(REPLACE "|" ";" IMAGES "${IMAGES}")
set(arrays "")
set(records "")
foreach(entry ${IMAGES})
    string(REPLACE ":" ";" fields "${entry}")
    list(GET fields 0 id)
    list(GET fields 1 hot_x)
    list(GET fields 2 hot_y)
    list(GET fields 3 path)
    file(READ ${path} hex HEX)
    string(LENGTH "${hex}" length)
    if(length EQUAL 0)
        message(FATAL_ERROR "Empty image ${path}")
    endif()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "const uint8_t kImage${id}[] = {\n    ${bytes}\n};\n")
    string(APPEND records "    {${id}, kImage${id}, sizeof kImage${id}, ${hot_x}, ${hot_y}},\n")
endforeach()
file(WRITE ${OUTPUT}.new
    "// Generated at build time from the cursor pictures: the executable's cursor resources.\n"
    "#include \"platform/EmbeddedImages.h\"\n\n"
    "namespace {\n\n${arrays}\n"
    "const plat::EmbeddedImage kImages[] = {\n${records}};\n\n"
    "struct Registration {\n    Registration() { plat::RegisterEmbeddedImages(kImages); }\n} registration;\n\n"
    "} // namespace\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
