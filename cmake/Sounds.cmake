# The sounds of the asset pipeline. Every sound is made as a WAV, then levelled
# to the loudness of its class (assets/audio/levels.txt, EBU R128 with ffmpeg)
# into WAV_DIR/NAME.wav:
#   audio/voices.txt     spoken lines: festival's HTS voice (spoken by gloop-voice), else flite,
#                        else espeak-ng
#   audio/scores/*.abc   music and effects as scores: abc2midi, then fluidsynth on a
#                        General MIDI soundfont
#   audio/sounds.txt     the few sounds no instrument makes: gloop-synth
# Included by Assets.cmake; gloop_add_sounds() is called from gloop_add_assets().

set(GLOOP_VOICE_ENGINE auto CACHE STRING "What speaks the lines: festival, flite, espeak-ng or auto (the first installed)")
set_property(CACHE GLOOP_VOICE_ENGINE PROPERTY STRINGS auto festival flite espeak-ng)
# A child's voice from the synthesiser's own controls: its pitch raised, its
# contour wider and lifted over the stressed syllable, and unhurried. Nothing
# is pitch-shifted after it (that moves the formants and blurs the words).
set(GLOOP_VOICE_HALF_TONES 3 CACHE STRING "The voice's pitch raised by this many semitones")
set(GLOOP_VOICE_WIDEN 1.5 CACHE STRING "festival: the voice's own pitch contour, this many times as wide")
set(GLOOP_VOICE_RISE 6 CACHE STRING "festival: semitones the pitch rises to early in the stressed syllable")
set(GLOOP_VOICE_SYLLABLES_PER_SECOND 3.7 CACHE STRING "At most this many syllables a second")
set(GLOOP_VOICE "en-us+f3" CACHE STRING "espeak-ng voice of the spoken lines (the fallback)")
set(GLOOP_SOUNDFONT "" CACHE FILEPATH "General MIDI soundfont the scores are played on (default: MuseScore General)")
set(GLOOP_TRUE_PEAK -1.5 CACHE STRING "Highest true peak of a levelled sound, in dBTP (room for the Vorbis encoding under -1)")

# Picks the voice engine and says which in the configure log.
function(gloop_find_voice_engine)
  find_program(GLOOP_TEXT2WAVE text2wave)
  find_file(GLOOP_SLT_HTS cmu_us_slt_arctic_hts.htsvoice
            PATHS /usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_program(GLOOP_FLITE flite)
  find_program(GLOOP_ESPEAK espeak-ng)
  # gloop-voice is built (for the build machine) only where the hts_engine library is.
  find_library(GLOOP_HTS_ENGINE_HOST_LIB HTSEngine NO_CMAKE_FIND_ROOT_PATH)
  set(have_festival OFF)
  if(GLOOP_TEXT2WAVE AND GLOOP_SLT_HTS AND GLOOP_HTS_ENGINE_HOST_LIB AND gloop_voice_tool)
    set(have_festival ON)
  endif()
  set(engine ${GLOOP_VOICE_ENGINE})
  if(engine STREQUAL "auto")
    if(have_festival)
      set(engine festival)
    elseif(GLOOP_FLITE)
      set(engine flite)
    elseif(GLOOP_ESPEAK)
      set(engine espeak-ng)
    else()
      message(FATAL_ERROR "No voice engine for the spoken lines: install one with "
                          "'apt-get install festival festvox-us-slt-hts libhtsengine-dev' (or flite, or espeak-ng)")
    endif()
  elseif(engine STREQUAL "festival" AND NOT have_festival)
    message(FATAL_ERROR "GLOOP_VOICE_ENGINE is festival: apt-get install festival festvox-us-slt-hts libhtsengine-dev")
  elseif(engine STREQUAL "flite" AND NOT GLOOP_FLITE)
    message(FATAL_ERROR "GLOOP_VOICE_ENGINE is flite: apt-get install flite")
  elseif(engine STREQUAL "espeak-ng" AND NOT GLOOP_ESPEAK)
    message(FATAL_ERROR "GLOOP_VOICE_ENGINE is espeak-ng: apt-get install espeak-ng")
  elseif(NOT engine MATCHES "^(festival|flite|espeak-ng)$")
    message(FATAL_ERROR "GLOOP_VOICE_ENGINE is \"${engine}\": festival, flite, espeak-ng or auto")
  endif()
  if(engine STREQUAL "festival")
    message(STATUS "Voices: festival with the HTS voice cmu_us_slt_arctic_hts, spoken by gloop-voice")
  elseif(engine STREQUAL "flite")
    message(STATUS "Voices: flite with its slt voice")
  else()
    message(STATUS "Voices: espeak-ng, the fallback (for natural voices: apt-get install festival festvox-us-slt-hts "
                   "libhtsengine-dev)")
  endif()
  if(NOT engine STREQUAL "festival" AND NOT have_festival)
    message(STATUS "Voices: festival with festvox-us-slt-hts and libhtsengine-dev is not installed")
  endif()
  set(gloop_voice_engine ${engine} PARENT_SCOPE)
endfunction()

function(gloop_find_soundfont)
  if(NOT GLOOP_SOUNDFONT)
    find_file(GLOOP_MUSESCORE_SF3 MuseScore_General.sf3 PATHS /usr/share/sounds/sf3 NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH)
    if(NOT GLOOP_MUSESCORE_SF3)
      message(FATAL_ERROR "The scores are played on the MuseScore General soundfont: "
                          "install it with 'apt-get install musescore-general-soundfont'")
    endif()
    set(GLOOP_SOUNDFONT ${GLOOP_MUSESCORE_SF3} CACHE FILEPATH "" FORCE)
  elseif(NOT EXISTS ${GLOOP_SOUNDFONT})
    message(FATAL_ERROR "GLOOP_SOUNDFONT is ${GLOOP_SOUNDFONT}, which does not exist")
  endif()
endfunction()

# Reads levels.txt: sets gloop_level_<class> and gloop_class_<sound>.
macro(gloop_read_levels file)
  file(STRINGS ${file} level_lines)
  set(gloop_level_classes "")
  set(gloop_level_members "")
  set(level_line 0)
  foreach(line IN LISTS level_lines)
    math(EXPR level_line "${level_line} + 1")
    if(line MATCHES "^[ \t]*(#.*)?$")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*([a-z]+)[ \t]+(-[0-9]+(\\.[0-9]+)?)([ \t]+momentary)?([ \t]+[^#]*)?(#.*)?$")
      message(FATAL_ERROR "assets/audio/levels.txt:${level_line}: expected CLASS, a loudness in LUFS "
                          "(such as -18), \"momentary\" or nothing, and the class's sounds")
    endif()
    set(class ${CMAKE_MATCH_1})
    set(gloop_level_${class} ${CMAKE_MATCH_2})
    set(gloop_measure_${class} integrated)
    if(CMAKE_MATCH_4)
      set(gloop_measure_${class} momentary)
    endif()
    list(APPEND gloop_level_classes ${class})
    string(STRIP "${CMAKE_MATCH_5}" members)
    if(members)
      string(REGEX REPLACE "[ \t]+" ";" members "${members}")
    endif()
    foreach(member IN LISTS members)
      if(DEFINED gloop_class_${member})
        message(FATAL_ERROR "assets/audio/levels.txt:${level_line}: \"${member}\" is already in the class "
                            "${gloop_class_${member}}")
      endif()
      set(gloop_class_${member} ${class})
      list(APPEND gloop_level_members ${member})
    endforeach()
  endforeach()
  if(NOT DEFINED gloop_level_voice)
    message(FATAL_ERROR "assets/audio/levels.txt: no line for the class voice")
  endif()
endmacro()

# Sets, in the caller: gloop_sound_names, gloop_music_names, gloop_sound_wavs (WAV_DIR/NAME.wav, levelled)
# and gloop_sound_list (NAME and class a line, for the manifest).
function(gloop_add_sounds src work wav_dir synth_tool voice_tool tool_deps)
  set(scripts ${PROJECT_SOURCE_DIR}/tools/audio)
  set(levels ${src}/audio/levels.txt)
  if(NOT EXISTS ${levels})
    message(FATAL_ERROR "assets/audio/levels.txt is missing: the loudness of each class of sound")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${levels})
  gloop_read_levels(${levels})
  file(MAKE_DIRECTORY ${work}/voices ${work}/scores ${work}/synth)
  set(names "")
  set(music_names "")
  set(wavs "")
  set(list_text "")

  # One sound of CLASS: RAW (made by its own command) levelled into WAV_DIR/NAME.wav.
  macro(gloop_level name raw where)
    if(DEFINED _gloop_sound_${name})
      message(FATAL_ERROR "${where}: sound name \"${name}\" is already used by ${_gloop_sound_${name}}")
    endif()
    set(_gloop_sound_${name} ${where})
    set(class ${gloop_class_${name}})
    if(NOT class)
      message(FATAL_ERROR "${where}: the sound \"${name}\" has no class in assets/audio/levels.txt")
    endif()
    set(mode once)
    if(class STREQUAL "loop" OR class STREQUAL "music")
      set(mode loop)
    endif()
    add_custom_command(OUTPUT ${wav_dir}/${name}.wav
      COMMAND ${scripts}/normalise.sh ${raw} ${wav_dir}/${name}.wav ${gloop_level_${class}} ${GLOOP_TRUE_PEAK}
              ${GLOOP_AUDIO_RATE} ${mode} ${gloop_measure_${class}}
      DEPENDS ${raw} ${levels} ${scripts}/normalise.sh ${scripts}/loudness.sh
      COMMENT "Levelling ${name} to ${gloop_level_${class}} LUFS (${class}, ${gloop_measure_${class}})"
      VERBATIM)
    list(APPEND names ${name})
    if(class STREQUAL "music")
      list(APPEND music_names ${name})
    endif()
    list(APPEND wavs ${wav_dir}/${name}.wav)
    string(APPEND list_text "${name}\t${class}\n")
  endmacro()

  # --- Spoken lines: "NAME text to speak" per line of voices.txt ---
  set(gloop_voice_tool ${voice_tool})
  gloop_find_voice_engine()
  set(voice_extra ${GLOOP_VOICE})
  set(voice_deps "")
  if(gloop_voice_engine STREQUAL "festival")
    set(voice_extra ${voice_tool})
    set(voice_deps ${voice_tool} ${tool_deps} ${scripts}/hts_labels.scm)
  endif()
  set(voices ${src}/audio/voices.txt)
  if(NOT EXISTS ${voices})
    message(FATAL_ERROR "assets/audio/voices.txt is missing: the game's spoken lines")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${voices})
  file(READ ${voices} voice_text)
  if(voice_text MATCHES "[][;\\]")
    message(FATAL_ERROR "assets/audio/voices.txt: the characters ; [ ] and \\ are not allowed")
  endif()
  string(REPLACE "\r" "" voice_text "${voice_text}")
  string(REPLACE "\n" ";" voice_lines "${voice_text}")
  set(line_number 0)
  foreach(line IN LISTS voice_lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^[ \t]*(#.*)?$")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*([A-Za-z0-9_-]+)[ \t]+([^ \t].*)$")
      message(FATAL_ERROR "assets/audio/voices.txt:${line_number}: expected NAME and the text to speak")
    endif()
    set(name ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" text)
    if(DEFINED gloop_class_${name})
      message(FATAL_ERROR "assets/audio/voices.txt:${line_number}: \"${name}\" is a spoken line, "
                          "but assets/audio/levels.txt puts it in the class ${gloop_class_${name}}")
    endif()
    set(gloop_class_${name} voice)
    # The text goes to the engine in a file, never on its command line.
    set(text_file ${work}/voices/${name}.txt)
    gloop_write_if_changed(${text_file} "${text}\n")
    set(raw ${work}/voices/${name}.wav)
    add_custom_command(OUTPUT ${raw}
      COMMAND ${scripts}/speak.sh ${gloop_voice_engine} ${text_file} ${raw} ${GLOOP_VOICE_HALF_TONES}
              ${GLOOP_VOICE_WIDEN} ${GLOOP_VOICE_RISE} ${GLOOP_VOICE_SYLLABLES_PER_SECOND} ${voice_extra}
      DEPENDS ${text_file} ${scripts}/speak.sh ${voice_deps}
      COMMENT "Speaking \"${text}\" with ${gloop_voice_engine} (${name})"
      VERBATIM)
    gloop_level(${name} ${raw} "assets/audio/voices.txt:${line_number}")
  endforeach()

  # --- Scores: audio/scores/NAME.abc ---
  gloop_find_tool(GLOOP_ABC2MIDI abc2midi abcmidi)
  gloop_find_tool(GLOOP_FLUIDSYNTH fluidsynth fluidsynth)
  gloop_find_soundfont()
  file(GLOB scores CONFIGURE_DEPENDS ${src}/audio/scores/*.abc)
  list(SORT scores)
  foreach(score IN LISTS scores)
    get_filename_component(name ${score} NAME_WLE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${score})
    if(NOT name MATCHES "${GLOOP_ASSET_NAME_REGEX}")
      message(FATAL_ERROR "${rel}: the sound name \"${name}\" may only use letters, digits, '_', '-' and '.'")
    endif()
    set(raw ${work}/scores/${name}.wav)
    add_custom_command(OUTPUT ${raw}
      COMMAND ${scripts}/render_score.sh ${score} ${raw} ${GLOOP_SOUNDFONT} ${GLOOP_AUDIO_RATE}
      DEPENDS ${score} ${scripts}/render_score.sh ${GLOOP_SOUNDFONT}
      COMMENT "Playing ${rel} on ${GLOOP_SOUNDFONT}"
      VERBATIM)
    gloop_level(${name} ${raw} ${rel})
  endforeach()

  # --- Synthesised: every "sound NAME" of sounds.txt ---
  set(recipes ${src}/audio/sounds.txt)
  if(NOT EXISTS ${recipes})
    message(FATAL_ERROR "assets/audio/sounds.txt is missing: the game's sound recipes")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipes})
  file(STRINGS ${recipes} sound_lines REGEX "^[ \t]*sound[ \t]")
  set(synth_names "")
  set(synth_wavs "")
  foreach(line IN LISTS sound_lines)
    string(REGEX REPLACE "^[ \t]*sound[ \t]+([^ \t#]*).*$" "\\1" name "${line}")
    # The synthesiser checks the names itself and reports the line.
    if(name MATCHES "${GLOOP_ASSET_NAME_REGEX}")
      list(APPEND synth_names ${name})
      list(APPEND synth_wavs ${work}/synth/${name}.wav)
    endif()
  endforeach()
  add_custom_command(OUTPUT ${synth_wavs} ${work}/sounds.stamp
    COMMAND ${synth_tool} ${recipes} ${work}/synth --rate ${GLOOP_AUDIO_RATE}
    COMMAND ${CMAKE_COMMAND} -E touch ${work}/sounds.stamp
    DEPENDS ${recipes} ${tool_deps}
    COMMENT "Synthesising assets/audio/sounds.txt"
    VERBATIM)
  foreach(name IN LISTS synth_names)
    gloop_level(${name} ${work}/synth/${name}.wav "assets/audio/sounds.txt")
  endforeach()

  foreach(member IN LISTS gloop_level_members)
    if(NOT DEFINED _gloop_sound_${member})
      message(FATAL_ERROR "assets/audio/levels.txt: \"${member}\" is in the class ${gloop_class_${member}}, "
                          "but no score, recipe or spoken line makes it")
    endif()
  endforeach()
  # The built sounds measured against levels.txt; the page's Vorbis too, once
  # scripts/web-build.sh has made it.
  if(GLOOP_TESTS AND NOT EMSCRIPTEN)
    add_test(NAME sound_levels COMMAND ${PROJECT_SOURCE_DIR}/tests/assets/sound_levels.sh
             ${PROJECT_BINARY_DIR}/assets ${levels} ${GLOOP_AUDIO_FORMAT})
    add_test(NAME sound_levels_page COMMAND ${PROJECT_SOURCE_DIR}/tests/assets/sound_levels.sh
             ${PROJECT_SOURCE_DIR}/build/web/assets ${levels} ogg)
    # Each built voice line recognised as itself among the game's lines.
    add_test(NAME voice_lines_closed_set COMMAND ${PROJECT_SOURCE_DIR}/bench/voices/voices.py --closed-set
             --assets ${PROJECT_BINARY_DIR}/assets --voices ${voices})
    set_tests_properties(sound_levels sound_levels_page voice_lines_closed_set PROPERTIES SKIP_RETURN_CODE 77)
  endif()
  set(gloop_sound_names ${names} PARENT_SCOPE)
  set(gloop_music_names ${music_names} PARENT_SCOPE)
  set(gloop_sound_wavs ${wavs} PARENT_SCOPE)
  set(gloop_sound_list "${list_text}" PARENT_SCOPE)
endfunction()
