# veltrane_embed_fonts(<target> <template.S.in> <symbol> <file> [<symbol> <file>...])
#
# Adds an assembly file to <target> that carries each file's bytes under <symbol> .. <symbol>_end, through
# .incbin: the assembler copies the bytes, so the build stays fast however large the fonts are. A missing file
# stops the configuration with the package to install, unless the build makes it (a file under the build tree).
function(veltrane_embed_fonts target template)
  set(blobs "")
  set(files "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs symbol file)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${file} NORMALIZE generated)
    if(NOT EXISTS ${file} AND NOT generated)
      message(FATAL_ERROR "Font file ${file} is missing: run tools/dev.sh to install the font packages")
    endif()
    string(APPEND blobs "    .global ${symbol}\n    .global ${symbol}_end\n    .balign 16\n"
                        "${symbol}:\n    .incbin \"${file}\"\n${symbol}_end:\n")
    list(APPEND files ${file})
  endwhile()
  get_filename_component(stem ${template} NAME_WE)
  set(FONT_BLOBS ${blobs})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${stem}.S)
  configure_file(${template} ${output} @ONLY)
  set_source_files_properties(${output} PROPERTIES LANGUAGE ASM OBJECT_DEPENDS "${files}")
  target_sources(${target} PRIVATE ${output})
endfunction()
