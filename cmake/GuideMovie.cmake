# Makes one guide movie of the bundle: every frame FOLDER/NN.svg drawn at
# two pixels a point, each shown for one second, in frame order, encoded
# as H.264 in an MP4 file (OUTPUT) whose movie header gives the length.
# Run with -DRSVG=... -DFFMPEG=... -DFOLDER=... -DWORK=... -DOUTPUT=...
file(GLOB frames ${FOLDER}/*.svg)
list(SORT frames)
if(NOT frames)
  message(FATAL_ERROR "GuideMovie: no frames in ${FOLDER}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(index 0)
foreach(frame ${frames})
  math(EXPR index "${index} + 1")
  string(LENGTH "${index}" digits)
  set(number "${index}")
  if(digits LESS 2)
    set(number "0${index}")
  endif()
  execute_process(COMMAND ${RSVG} --zoom=2 --output=${WORK}/${number}.png ${frame} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "GuideMovie: cannot draw ${frame}")
  endif()
endforeach()
# One picture a second in, ten out; no B-frames and bit-exact muxing, so the
# length is whole seconds and a rebuild writes the same bytes.
execute_process(
  COMMAND ${FFMPEG} -loglevel error -y -framerate 1 -i ${WORK}/%02d.png -r 10 -c:v libx264 -preset veryfast
          -bf 0 -pix_fmt yuv420p -fflags +bitexact -flags:v +bitexact -map_metadata -1 -movflags +faststart
          ${OUTPUT}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "GuideMovie: ffmpeg could not make ${OUTPUT}")
endif()
file(REMOVE_RECURSE ${WORK})
