# Checks that the AVX2 span loops' object defines no code but its entry point. A weak copy of a shared inline
# function or template compiled there could be the one the linker keeps for every caller, and would then stop
# processors without AVX2. Run as: cmake -DNM=<nm> -DOBJECT=<RasterAvx2 object> -P Avx2Object.cmake
execute_process(COMMAND ${NM} --defined-only --extern-only ${OBJECT} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR symbols STREQUAL "")
    message(FATAL_ERROR "cannot list the symbols of '${OBJECT}'")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(shared "")
foreach(line ${lines})
    if(line MATCHES "^[0-9a-fA-F]* [TWi] (.*)$" AND NOT CMAKE_MATCH_1 MATCHES "Avx2FastSpan")
        list(APPEND shared "${CMAKE_MATCH_1}")
    endif()
endforeach()
if(shared)
    list(JOIN shared "\n  " text)
    message(FATAL_ERROR "the AVX2 object defines code other files may link to:\n  ${text}")
endif()
