# Writes the bytes of SOURCE into TARGET, a C++ file defining the function FUNCTION (declared in
# HEADER) that returns them as a std::string_view. Run with cmake -P at build time.
file(READ "${SOURCE}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${TARGET}.new"
  "// Made from ${SOURCE} by tools/embed_file.cmake.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace {\nconst unsigned char bytes[] = {\n${bytes}0};\n}  // namespace\n\n"
  "std::string_view ${FUNCTION}() {\n"
  "    return std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes - 1);\n}\n")
# Replaced only when it changed, so that an unchanged file does not rebuild the library.
file(COPY_FILE "${TARGET}.new" "${TARGET}" ONLY_IF_DIFFERENT)
file(REMOVE "${TARGET}.new")
