# Splits the assets for the page. What the first scenes use goes into the one
# file the page preloads before the game starts: the scenes, settings, manifest,
# the atlas and the sounds those scenes name (the music). Every other sound is
# a file of its own under OUT/site/audio, which the page fetches once its menu
# can be played (and a loading bar waits for). The pages atlas.json names are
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
    # The same page as a compressed texture, where the build made one.
    string(JSON s3tc ERROR_VARIABLE none GET "${atlas}" pages ${k} s3tc)
    if(NOT none)
      if(NOT s3tc MATCHES "^[A-Za-z0-9_-][A-Za-z0-9_.-]*$" OR NOT EXISTS ${ASSETS}/${s3tc})
        message(FATAL_ERROR "${ASSETS}/atlas.json: page ${k}'s S3TC file \"${s3tc}\" is missing or oddly named")
      endif()
      list(APPEND pages ${s3tc})
      file(COPY ${ASSETS}/${s3tc} DESTINATION ${site}/art)
    endif()
  endforeach()
endif()
# The pages the first scene shows, which the page starts fetching before the game runs.
file(READ ${ASSETS}/scenes/build.json build)
string(JSON first ERROR_VARIABLE err GET "${build}" 0)
set(early "")
if(NOT err)
  string(JSON list ERROR_VARIABLE err GET "${atlas}" scenes ${first})
  if(NOT err)
    string(JSON n LENGTH "${list}")
    if(n GREATER 0)
      math(EXPR last "${n} - 1")
      foreach(k RANGE ${last})
        string(JSON index GET "${list}" ${k})
        string(JSON page GET "${atlas}" pages ${index} file)
        list(APPEND early "\"${page}\"")
      endforeach()
    endif()
  endif()
endif()
list(JOIN early ", " early)
file(WRITE ${site}/art/first.json "[${early}]\n")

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

file(GLOB sounds LIST_DIRECTORIES false ${ASSETS}/audio/*.ogg ${ASSETS}/audio/*.wav)
set(later 0)
foreach(f IN LISTS sounds)
  get_filename_component(file ${f} NAME)
  get_filename_component(name ${f} NAME_WLE)
  string(REPLACE "." "\\." pattern "${name}")
  if(first_text MATCHES "\"clip\"[ \t\r\n]*:[ \t\r\n]*\"${pattern}\"")
    list(APPEND preload "${f}@/assets/audio/${file}")
  else()
    file(COPY ${f} DESTINATION ${site}/audio)
    math(EXPR later "${later} + 1")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          ${PYTHON} ${PACKAGER} ${site}/gloop-data.data --preload ${preload} --js-output=${site}/gloop-data.js --no-node
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "file_packager could not pack the page's data: ${out}${err}")
endif()
list(LENGTH sounds all)
math(EXPR first "${all} - ${later}")
message(STATUS "page data: ${first} sound(s) preloaded, ${later} fetched after the menu")
