# orvandel_library(NAME DIR): a static library of every source below DIR, headers beside
# their sources, includes relative to DIR.
function(orvandel_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${dir})
endfunction()
