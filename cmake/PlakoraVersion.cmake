# plakora_version: an interface library giving "PlakoraVersion.h" (PLAKORA_VERSION) to the
# programs that print it for --version. A header rather than a compile definition, so a new
# version rebuilds only the files that include it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/PlakoraVersion.h.in ${PROJECT_BINARY_DIR}/generated/PlakoraVersion.h @ONLY)
add_library(plakora_version INTERFACE)
target_include_directories(plakora_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
