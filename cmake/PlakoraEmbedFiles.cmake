# Writes a C++ source holding files as byte arrays in a table of {name, bytes, size}, the name
# being the file's name without its extension. Run as a script:
#   cmake -DOUTPUT=out.cpp -DHEADER=Table.h -DTABLE=TableName -DSTRUCT=TEntry "-DFILES=a.png;b.png"
#         -P PlakoraEmbedFiles.cmake
set(arrays "")
set(entries "")
set(index 0)
list(SORT FILES)
foreach(file ${FILES})
  get_filename_component(name ${file} NAME_WE)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){20})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char File${index}[] = {\n    ${bytes}\n};\n")
  string(APPEND entries "    {\"${name}\", File${index}, sizeof File${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Written at build time by PlakoraEmbedFiles.cmake.\n#include \"${HEADER}\"\n\nnamespace {\n${arrays}} // namespace\n\nconst ${STRUCT} ${TABLE}[] = {\n${entries}};\nconst size_t ${TABLE}Count = ${index};\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
