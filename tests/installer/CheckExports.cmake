# Fails unless the shared library LIBRARY exports exactly the symbols in EXPECTED (a list),
# as `nm -D --defined-only` reports them.
execute_process(
    COMMAND ${NM} -D --defined-only ${LIBRARY}
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result
)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(found "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
        list(APPEND found "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(SORT found)
list(SORT EXPECTED)
if(NOT found STREQUAL EXPECTED)
    message(FATAL_ERROR "exported: ${found}; expected only: ${EXPECTED}")
endif()
message(STATUS "exported: ${found}")
