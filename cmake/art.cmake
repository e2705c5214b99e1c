# Builds the client's res/ beside the programs: the hand-written files of res/ are copied, and
# the sources in art/ are rendered.

file(GLOB_RECURSE written RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/*)
set(built_res)
foreach(file IN LISTS written)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${file} ${PROJECT_BINARY_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/${file}
    VERBATIM)
  list(APPEND built_res ${PROJECT_BINARY_DIR}/${file})
endforeach()

add_custom_target(art ALL DEPENDS ${built_res})
