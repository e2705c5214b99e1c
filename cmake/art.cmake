# Builds the client's res/ beside the programs: the hand-written files of res/ are copied, the
# sources in art/ are rendered, and the fonts are copied from the installed font packages.
#
# One command makes one file, so the build renders in parallel and redoes only what changed.
#
#   art/res/**/NAME.svg          -> res/**/NAME.png   (2 pixels a unit)
#   art/res/**/NAME.jpg.svg      -> res/**/NAME.jpg   (1.5 pixels a unit; full-screen backgrounds)
#   art/families/F/template.svg  -> one picture per line of art/families/F/variants.txt
#   art/sound/NAME.sox           -> res/sound/NAME.ogg

set(built_res)
set(art ${PROJECT_SOURCE_DIR}/art)
set(render_picture ${PROJECT_SOURCE_DIR}/cmake/render_picture.cmake)
set(render_sound ${PROJECT_SOURCE_DIR}/cmake/render_sound.cmake)

file(GLOB_RECURSE written RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/*)
foreach(file IN LISTS written)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${file} ${PROJECT_BINARY_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/${file}
    VERBATIM)
  list(APPEND built_res ${PROJECT_BINARY_DIR}/${file})
endforeach()

# Single pictures.
file(GLOB_RECURSE pictures RELATIVE ${art} CONFIGURE_DEPENDS ${art}/res/*.svg)
foreach(picture IN LISTS pictures)
  string(REGEX REPLACE "\\.svg$" "" output ${picture})
  if(NOT output MATCHES "\\.jpg$")
    string(APPEND output ".png")
  endif()
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/${output}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${art}/${picture} -DOUTPUT=${PROJECT_BINARY_DIR}/${output}
            -P ${render_picture}
    DEPENDS ${art}/${picture} ${render_picture}
    COMMENT "Rendering ${output}"
    VERBATIM)
  list(APPEND built_res ${PROJECT_BINARY_DIR}/${output})
endforeach()

# Families: one template each, and a line per member.
file(GLOB families LIST_DIRECTORIES true CONFIGURE_DEPENDS ${art}/families/*)
foreach(family IN LISTS families)
  set(template ${family}/template.svg)
  set(variants ${family}/variants.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${variants})
  file(STRINGS ${variants} lines REGEX "^[^#]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^[^ \t]+" output "${line}")
    add_custom_command(
      OUTPUT ${PROJECT_BINARY_DIR}/${output}
      COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${template} -DVARIANTS=${variants}
              -DFILLED=${PROJECT_BINARY_DIR}/art/${output}.svg
              -DOUTPUT=${PROJECT_BINARY_DIR}/${output} -P ${render_picture}
      DEPENDS ${template} ${variants} ${render_picture}
      COMMENT "Rendering ${output}"
      VERBATIM)
    list(APPEND built_res ${PROJECT_BINARY_DIR}/${output})
  endforeach()
endforeach()

# Sounds.
file(GLOB recipes CONFIGURE_DEPENDS ${art}/sound/*.sox)
foreach(recipe IN LISTS recipes)
  get_filename_component(name ${recipe} NAME_WE)
  set(output res/sound/${name}.ogg)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/${output}
    COMMAND ${CMAKE_COMMAND} -DRECIPE=${recipe} -DOUTPUT=${PROJECT_BINARY_DIR}/${output}
            -P ${render_sound}
    DEPENDS ${recipe} ${render_sound}
    COMMENT "Synthesising ${output}"
    VERBATIM)
  list(APPEND built_res ${PROJECT_BINARY_DIR}/${output})
endforeach()

# Fonts, from fonts-inter, fonts-wqy-microhei and fonts-symbola. The English-device font is Inter
# too, under both of the names that the screens use for it.
find_file(inter_regular Inter-Regular.otf PATH_SUFFIXES opentype/inter REQUIRED
          PATHS /usr/share/fonts)
find_file(inter_bold Inter-Bold.otf PATH_SUFFIXES opentype/inter REQUIRED PATHS /usr/share/fonts)
find_file(wqy_microhei wqy-microhei.ttc PATH_SUFFIXES truetype/wqy REQUIRED PATHS /usr/share/fonts)
# Emoji from fonts-symbola: outlines in one colour, which SDL2_ttf draws at any size in the text's
# colour like any other font.
find_file(symbola Symbola_hint.ttf PATH_SUFFIXES truetype/ancient-scripts REQUIRED
          PATHS /usr/share/fonts)
foreach(font IN ITEMS "system.otf;${inter_regular}" "bold.otf;${inter_bold}"
                      "fallback.ttc;${wqy_microhei}" "emoji.ttf;${symbola}"
                      "mangal.ttf;${inter_regular}" "mangal.otf;${inter_regular}")
  list(GET font 0 name)
  list(GET font 1 installed)
  set(output ${PROJECT_BINARY_DIR}/res/fonts/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${installed} ${output}
    DEPENDS ${installed}
    VERBATIM)
  list(APPEND built_res ${output})
endforeach()

add_custom_target(art ALL DEPENDS ${built_res})
