# Writes OUTPUT, a C++ source that holds the PNG files PNGS (of the sizes
# SIZES, in the same order) as byte arrays for window_icon_images().
# Run as: cmake -DOUTPUT=... -DSIZES=16;32 -DPNGS=a.png;b.png -P embed_icons.cmake

set(text "// Made from the editor's SVG icon when the program is built; not edited by hand.\n\n")
string(APPEND text "#include \"app/desktop_identity.hpp\"\n\nnamespace mde {\nnamespace {\n\n")
set(table "")
foreach(size png IN ZIP_LISTS SIZES PNGS)
  file(READ ${png} hex HEX)
  # 32 bytes a line.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n    " bytes "${bytes}")
  string(APPEND text "const unsigned char png_${size}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND table "    {${size}, png_${size}, sizeof png_${size}},\n")
endforeach()
string(APPEND text "const IconImage images[] = {\n${table}};\n\n}  // namespace\n\n")
string(APPEND text "std::span<const IconImage> window_icon_images() {\n    return images;\n}\n\n")
string(APPEND text "}  // namespace mde\n")
file(WRITE ${OUTPUT}.part "${text}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
