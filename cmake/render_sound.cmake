# Synthesises one sound of art/sound/ with sox:
#   cmake -DRECIPE=art/sound/click.sox -DOUTPUT=res/sound/onclick.ogg -P render_sound.cmake
#
# A recipe holds lines of sox arguments. A plain line is one piece, the arguments that follow
# `sox -n -p` (a `synth` and its effects); pieces play one after another. A piece has four
# channels, mixed down at its end: a synth of two or four tones sounds them together. A line "---" starts
# another track; tracks play at the same time. A line "effects ..." gives the effects of the mix.
# Lines that start with "#" are comments.

find_program(SOX sox REQUIRED)
set(chord_tones 4)

file(STRINGS ${RECIPE} lines REGEX "^[^#]")
set(tracks 0)
set(pieces_0)
set(effects)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  elseif(line STREQUAL "---")
    math(EXPR tracks "${tracks} + 1")
    set(pieces_${tracks})
  elseif(line MATCHES "^effects[ \t]+(.*)$")
    separate_arguments(effects UNIX_COMMAND "${CMAKE_MATCH_1}")
  else()
    # Mono at one rate, so that the pieces join; sox runs each through the shell. -R makes noise
    # the same at every build, so that a recipe that passes once always passes.
    list(APPEND pieces_${tracks} "|${SOX} -R -r 44100 -c ${chord_tones} -n -p ${line} remix -")
  endif()
endforeach()

get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed ERROR_VARIABLE errors)
  # Warnings pass, but for clipping: a recipe too loud is a fault of the recipe.
  string(REGEX REPLACE "[^\n]*WARN [^\n]*\n?" "" quiet "${errors}")
  if(errors MATCHES "clipped")
    set(quiet "${errors}")
  endif()
  set(errors "${quiet}")
  if(failed OR NOT errors STREQUAL "")
    message(FATAL_ERROR "sox failed on ${RECIPE}: ${errors}")
  endif()
endfunction()

set(mixed)
foreach(track RANGE ${tracks})
  if(NOT pieces_${track})
    message(FATAL_ERROR "${RECIPE}: track ${track} has no pieces")
  endif()
  set(wave ${OUTPUT}.${track}.wav)
  run(${SOX} -R ${pieces_${track}} ${wave})
  list(APPEND mixed ${wave})
endforeach()

if(tracks GREATER 0)
  run(${SOX} -R --combine mix ${mixed} -C 4 ${OUTPUT} ${effects})
else()
  run(${SOX} -R ${mixed} -C 4 ${OUTPUT} ${effects})
endif()
file(REMOVE ${mixed})
