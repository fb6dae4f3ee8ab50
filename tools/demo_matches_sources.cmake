# Builds every readable source of the demo package into a scratch directory and compares the
# result with the committed data files, so that a source edited without rebuilding its files
# (or a file edited by hand) fails the tests.
#   cmake -DDATA_TOOL=... -DDEMO=examples/demo -DOUT=scratch [-DCODE_PAGE=850] \
#         -P demo_matches_sources.cmake
if(NOT DEFINED CODE_PAGE)
  set(CODE_PAGE 437)
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
file(GLOB sources "${DEMO}/src/*.txt")
foreach(source IN LISTS sources)
  execute_process(COMMAND "${DATA_TOOL}" build --code-page ${CODE_PAGE} "${source}" "${OUT}"
                  RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "wordview-data build ${source} failed")
  endif()
endforeach()
foreach(name RODARIZA.DAT INIT.DAT PWORDSDC.DAT DTEXT.DAT PWORDSRf.DAT RTEXT.DAT)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${name}" "${DEMO}/${name}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(SEND_ERROR "${DEMO}/${name} differs from what its source builds; rebuild it with "
                       "wordview-data build --code-page ${CODE_PAGE} ${DEMO}/src/<source>.txt ${DEMO}")
  endif()
endforeach()
