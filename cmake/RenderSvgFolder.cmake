# Renders every SVG of a folder to a PNG of the same name beside it, each as RenderSvg.cmake
# renders one file (a failed render stops with the file's name).
#   cmake -DDIR=<folder> -DRSVG=<rsvg-convert> -P RenderSvgFolder.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB svgs "${DIR}/*.svg")
foreach(svg IN LISTS svgs)
  string(REGEX REPLACE "\\.svg$" ".png" png "${svg}")
  set(SRC "${svg}")
  set(OUT "${png}")
  include(${CMAKE_CURRENT_LIST_DIR}/RenderSvg.cmake)
endforeach()
