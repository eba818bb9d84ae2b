# The browser build's program: index.html with its .js, .wasm and the content as a preloaded
# .data file, linked into build/web-cmake/page/; scripts/web makes build/web/ of them (with the
# manifest, icons, service worker and compressed copies). Included by CMakeLists.txt when
# building with emscripten.

# The models, clips, sounds, textures and terrains that are made from code: scripts/web makes
# them with the desktop build's generator and passes their folder (its stamp marks a new set).
set(STAGBOW_WEB_GENERATED "" CACHE PATH "The generated assets (the desktop build's generated/)")
if(NOT EXISTS "${STAGBOW_WEB_GENERATED}/stamp")
  message(FATAL_ERROR "STAGBOW_WEB_GENERATED has no generated assets; build with scripts/web")
endif()

set(STAGBOW_WEB_OUT ${CMAKE_BINARY_DIR}/page)
# The page's own parts (platform/web/) and the program's web main beside the bootstrap that every
# program shares.
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp
     ${CMAKE_SOURCE_DIR}/apps/stagbow/web/*.cpp)
list(APPEND web_sources ${CMAKE_SOURCE_DIR}/apps/stagbow/Bootstrap.cpp
     ${CMAKE_SOURCE_DIR}/apps/stagbow/StoreText.cpp ${CMAKE_SOURCE_DIR}/apps/stagbow/CommandLine.cpp)
add_executable(stagbow_web ${web_sources})
target_link_libraries(stagbow_web PRIVATE ${STAGBOW_ENGINE} stagbow_game stagbow_platform_gl
                                          stagbow_platform_shared stagbow_warnings PkgConfig::STB)
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(stagbow_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8
  # Emscripten's own OpenAL, on Web Audio (its JavaScript library, not a port).
  -lopenal
  # The HTML minifier that emscripten would run is not packaged in Debian.
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/platform/web/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${STAGBOW_WEB_GENERATED}@/generated"
  # Only what the game reads: not the desktop's input scripts nor the page's icons.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/scripts"
  "SHELL:--exclude-file ${STAGBOW_WEB_GENERATED}/icons"
  "SHELL:--preload-file ${web_font}@${web_font}")
# The .data file is written by the link: a changed, added or removed content file, a new set of
# generated assets or another shell page links again.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
# The list of content files, rewritten only when it changes, so that a removed file links again.
string(REPLACE ";" "\n" web_content_list "${web_content}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web-content.txt CONTENT "${web_content_list}\n")
set_target_properties(
  stagbow_web
  PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${STAGBOW_WEB_OUT}
             LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/shell.html;${STAGBOW_WEB_GENERATED}/stamp;${web_font};${CMAKE_BINARY_DIR}/web-content.txt;${web_content}")
