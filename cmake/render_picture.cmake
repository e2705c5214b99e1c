# Renders one picture of art/ into the build's res/:
#   cmake -DSOURCE=picture.svg -DOUTPUT=res/x/picture.png -P render_picture.cmake
# or, for a member of a family, the family's template filled from its line in a variants file:
#   cmake -DTEMPLATE=template.svg -DVARIANTS=variants.txt -DFILLED=member.svg \
#         -DOUTPUT=res/x/member.png -P render_picture.cmake
#
# An SVG's own width and height are in design units. The client reads a picture's size from its
# pixels, so these densities must agree with src/platform/pixels.cpp.
set(png_density 2)    # kPngDensity
set(jpeg_density 1.5) # kJpegDensity: backgrounds cover the screen and hide the loss
set(jpeg_quality 88)

find_program(RSVG rsvg-convert REQUIRED)

get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})

if(DEFINED TEMPLATE)
  # A line of the variants file is the output's path below res/, then `key=value` fields; the
  # template holds `@key@` for each. Values hold no blanks.
  get_filename_component(name ${OUTPUT} NAME)
  file(STRINGS ${VARIANTS} lines REGEX "^[^#]")
  set(found OFF)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields path)
    get_filename_component(path_name ${path} NAME)
    if(path_name STREQUAL name)
      set(found ON)
      foreach(field IN LISTS fields)
        string(REGEX MATCH "^([A-Za-z_0-9]+)=(.*)$" matched "${field}")
        if(NOT matched)
          message(FATAL_ERROR "${VARIANTS}: bad field '${field}' of ${path}")
        endif()
        set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
      endforeach()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${VARIANTS} has no line for ${name}")
  endif()
  set(SOURCE ${FILLED})
  configure_file(${TEMPLATE} ${SOURCE} @ONLY)
  # Every placeholder must have been filled, or the picture silently loses a colour.
  file(READ ${SOURCE} filled)
  string(REGEX MATCH "@[A-Za-z_0-9]+@" left "${filled}")
  if(left)
    message(FATAL_ERROR "${VARIANTS}: ${name} gives no value for ${left}")
  endif()
endif()

if(OUTPUT MATCHES "\\.jpg$")
  set(drawn ${OUTPUT}.png)
  set(zoom ${jpeg_density})
else()
  set(drawn ${OUTPUT})
  set(zoom ${png_density})
endif()

execute_process(COMMAND ${RSVG} --zoom ${zoom} --output ${drawn} ${SOURCE}
                RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(failed OR errors)
  file(REMOVE ${drawn})
  message(FATAL_ERROR "rsvg-convert failed on ${SOURCE}: ${errors}")
endif()

if(NOT drawn STREQUAL OUTPUT)
  find_program(CONVERT convert REQUIRED)
  execute_process(COMMAND ${CONVERT} ${drawn} -background black -flatten -quality ${jpeg_quality}
                          -sampling-factor 4:2:0 -strip ${OUTPUT}
                  RESULT_VARIABLE failed)
  file(REMOVE ${drawn})
  if(failed)
    message(FATAL_ERROR "convert failed on ${SOURCE}")
  endif()
endif()
