# orvandel_library(NAME DIR [INCLUDE_ROOT ROOT]): a static library of every source below
# DIR, headers beside their sources. Includes are relative to DIR, or to ROOT when given
# (the host is included as "host/X.h" from its parent folder, so a reader sees the layer).
function(orvandel_library name dir)
  cmake_parse_arguments(arg "" "INCLUDE_ROOT" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  add_library(${name} STATIC ${sources})
  if(arg_INCLUDE_ROOT)
    target_include_directories(${name} PUBLIC ${arg_INCLUDE_ROOT})
  else()
    target_include_directories(${name} PUBLIC ${dir})
  endif()
endfunction()
