# Fails when a file of LAYER (a folder of src) includes a header of a layer in ABOVE (a regex alternation).
# The core owns the interfaces (core/system) that the platform implements; the interface shows the core's
# state and knows neither the platform nor the application that wires them.
file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${LAYER}/*.h" "${SOURCE_DIR}/src/${LAYER}/*.cpp")
set(offenders "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${ABOVE})/")
    foreach(line IN LISTS includes)
        file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
        list(APPEND offenders "${relative}: ${line}")
    endforeach()
endforeach()
if(offenders)
    list(JOIN offenders "\n  " report)
    message(FATAL_ERROR "src/${LAYER} includes layers above it:\n  ${report}")
endif()
message(STATUS "src/${LAYER} includes nothing of ${ABOVE}")
