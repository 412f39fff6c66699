# Splits the assets for the page. What the game starts with goes into the one
# file the page preloads before the game starts: the scenes, settings, manifest
# and the atlas. Every sound is a file of its own under OUT/site/audio: those the
# first scenes name (the music) the page fetches right after its first frame,
# the others once its menu can be played (and a loading bar waits for them). The pages atlas.json names are
# files of their own under OUT/site/art, which the page fetches as scenes need them.
# A sound belongs to the first scenes when one of them has an audio source
# playing it ("clip": "NAME"): the only way a scene plays a sound.
# cmake -DASSETS=... -DOUT=... -DPACKAGER=file_packager.py -DPYTHON=python3
#       -DFIRST_SCENES="process;mainmenu;selection" -P pack_data.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v ASSETS OUT PACKAGER PYTHON FIRST_SCENES)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "pack_data.cmake: -D${v}= is missing")
  endif()
endforeach()

set(first_text "")
foreach(scene IN LISTS FIRST_SCENES)
  set(file ${ASSETS}/scenes/${scene}.json)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file}: a scene the page starts with is missing (GLOOP_WEB_FIRST_SCENES)")
  endif()
  file(READ ${file} text)
  string(APPEND first_text "${text}")
endforeach()

set(site ${OUT}/site)
file(REMOVE_RECURSE ${site})
file(MAKE_DIRECTORY ${site}/audio ${site}/art)

file(READ ${ASSETS}/atlas.json atlas)
string(JSON count ERROR_VARIABLE err LENGTH "${atlas}" pages)
if(err)
  message(FATAL_ERROR "${ASSETS}/atlas.json: no list of pages: ${err}")
endif()
set(pages "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(k RANGE ${last})
    string(JSON page GET "${atlas}" pages ${k} file)
    if(NOT page MATCHES "^[A-Za-z0-9_-][A-Za-z0-9_.-]*$" OR NOT EXISTS ${ASSETS}/${page})
      message(FATAL_ERROR "${ASSETS}/atlas.json: page ${k}'s file \"${page}\" is missing or oddly named")
    endif()
    list(APPEND pages ${page})
    file(COPY ${ASSETS}/${page} DESTINATION ${site}/art)
    # The same page as compressed textures, where the build made them.
    foreach(kind s3tc etc1)
      string(JSON twin ERROR_VARIABLE none GET "${atlas}" pages ${k} ${kind})
      if(NOT none)
        if(NOT twin MATCHES "^[A-Za-z0-9_-][A-Za-z0-9_.-]*$" OR NOT EXISTS ${ASSETS}/${twin})
          message(FATAL_ERROR "${ASSETS}/atlas.json: page ${k}'s ${kind} file \"${twin}\" is missing or oddly named")
        endif()
        list(APPEND pages ${twin})
        file(COPY ${ASSETS}/${twin} DESTINATION ${site}/art)
      endif()
    endforeach()
  endforeach()
endif()
# The pages the first scene shows, which the page starts fetching before the
# game runs: as images, and in each compressed set the build made.
file(READ ${ASSETS}/scenes/build.json build)
string(JSON first ERROR_VARIABLE err GET "${build}" 0)
set(early_images "")
set(early_s3tc "")
set(early_etc1 "")
if(NOT err)
  string(JSON list ERROR_VARIABLE err GET "${atlas}" scenes ${first})
  if(NOT err)
    string(JSON n LENGTH "${list}")
    if(n GREATER 0)
      math(EXPR last "${n} - 1")
      foreach(k RANGE ${last})
        string(JSON index GET "${list}" ${k})
        string(JSON page GET "${atlas}" pages ${index} file)
        list(APPEND early_images "\"${page}\"")
        foreach(kind s3tc etc1)
          string(JSON twin ERROR_VARIABLE none GET "${atlas}" pages ${index} ${kind})
          if(NOT none)
            list(APPEND early_${kind} "\"${twin}\"")
          endif()
        endforeach()
      endforeach()
    endif()
  endif()
endif()
set(sets "")
foreach(kind images s3tc etc1)
  if(kind STREQUAL "images" OR early_${kind})
    list(JOIN early_${kind} ", " names)
    list(APPEND sets "\"${kind}\": [${names}]")
  endif()
endforeach()
list(JOIN sets ", " sets)
file(WRITE ${site}/art/first.json "{${sets}}\n")

# Whatever else lies at the top of the assets folder (atlas.json, manifest.json,
# settings.json) and the scenes are needed from the start.
file(GLOB top LIST_DIRECTORIES false ${ASSETS}/*)
set(preload "")
foreach(f IN LISTS top)
  get_filename_component(name ${f} NAME)
  if(NOT name IN_LIST pages)
    list(APPEND preload "${f}@/assets/${name}")
  endif()
endforeach()
list(APPEND preload "${ASSETS}/scenes@/assets/scenes")

# Every sound is a file of its own: the first scenes' are fetched by the page
# right after its first frame (the sound opens once they are in), so they do not
# hold up the first frame's download; the rest once the menu can be played.
# files.json lists both.
file(GLOB sounds LIST_DIRECTORIES false ${ASSETS}/audio/*.ogg ${ASSETS}/audio/*.wav)
set(first_sounds "")
set(later_sounds "")
foreach(f IN LISTS sounds)
  get_filename_component(file ${f} NAME)
  get_filename_component(name ${f} NAME_WLE)
  string(REPLACE "." "\\." pattern "${name}")
  file(COPY ${f} DESTINATION ${site}/audio)
  if(first_text MATCHES "\"clip\"[ \t\r\n]*:[ \t\r\n]*\"${pattern}\"")
    list(APPEND first_sounds "\"audio/${file}\"")
  else()
    list(APPEND later_sounds "\"audio/${file}\"")
  endif()
endforeach()
list(LENGTH first_sounds first_count)
list(LENGTH later_sounds later_count)
list(JOIN first_sounds ", " first_sounds)
list(JOIN later_sounds ", " later_sounds)
file(WRITE ${site}/files.json "{\"first\": [${first_sounds}], \"sounds\": [${later_sounds}]}\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          ${PYTHON} ${PACKAGER} ${site}/gloop-data.data --preload ${preload} --js-output=${site}/gloop-data.js --no-node
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "file_packager could not pack the page's data: ${out}${err}")
endif()
message(STATUS "page data: ${first_count} sound(s) fetched after the first frame, ${later_count} after the menu")
