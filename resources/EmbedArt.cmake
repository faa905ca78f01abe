# Writes OUTPUT, a C++ source that holds the bytes of every PNG file of the folder
# ART_DIR as the table Zantor::Resources::embeddedArt.
#   cmake -DART_DIR=... -DOUTPUT=... -P EmbedArt.cmake
file(GLOB pictures ${ART_DIR}/*.png)
list(SORT pictures)
set(arrays "")
set(entries "")
set(index 0)
foreach(picture IN LISTS pictures)
  get_filename_component(name ${picture} NAME_WE)
  file(READ ${picture} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char art${index}[] = {\n    ${bytes}\n};\n")
  string(APPEND entries "    {\"${name}\", art${index}, sizeof art${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from resources/art by resources/EmbedArt.cmake; do not edit.
#include \"resources/EmbeddedArt.h\"

namespace {

${arrays}
} // namespace

namespace Zantor::Resources {

extern const EmbeddedArt embeddedArt[] = {
${entries}};
extern const std::size_t embeddedArtCount = ${index};

} // namespace Zantor::Resources
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
