#!/usr/bin/env bash
# Draws the photo-search result views' images into the bundle with
# ImageMagick (Debian package "imagemagick"), at twice their size in points.
# Run again only to change them.
set -euo pipefail
out=${1:-"$(dirname "$0")/../../resources/bundle"}
convert=${CONVERT:-/usr/bin/convert}
blue='#1ba3fc'
green='#32e4c4'

# The waiting animation: a frame round the percentage (written inside it)
# whose bright side goes round, one side a frame, four frames.
sides=("line 16,5 74,5" "line 85,16 85,54" "line 74,65 16,65" "line 5,54 5,16")
for i in 0 1 2 3; do
  "$convert" -size 90x70 xc:none -fill none -stroke '#b9e2fe' -strokewidth 3 \
    -draw "roundrectangle 5,5 85,65 10,10" \
    -stroke "$blue" -strokewidth 5 -draw "${sides[$i]}" \
    "PNG32:$out/search_loading_gif_${i}@2x.png"
done

# The full-screen pager's title bar buttons.
"$convert" -size 104x88 xc:none -fill none -stroke white -strokewidth 4 \
  -draw "line 36,28 68,60" -draw "line 68,28 36,60" \
  "PNG32:$out/button_OCR_result_detail_close@2x.png"
bar_button() {  # fill out
  "$convert" -size 96x60 xc:none -fill "$1" -stroke 'rgba(255,255,255,0.6)' -strokewidth 2 \
    -draw "roundrectangle 2,2 93,57 12,12" "PNG32:$2"
}
bar_button 'rgba(255,255,255,0.15)' "$out/button_OCR_result_detail_collect@2x.png"
bar_button 'rgba(255,255,255,0.4)' "$out/button_OCR_result_detail_collect_highlighted@2x.png"
bar_button 'rgba(255,255,255,0.15)' "$out/button_OCR_result_detail_share@2x.png"
bar_button 'rgba(255,255,255,0.4)' "$out/button_OCR_result_detail_share_highlighted@2x.png"

# The adopt and ask buttons of the bottom bar and of the result cells: the
# screens' readable green and its pressed shade, for their white titles.
"$convert" -size 286x86 xc:none -fill '#2b8a57' -draw "roundrectangle 0,0 285,85 10,10" \
  "PNG32:$out/button_ocr_sub_b1_normal@2x.png"
"$convert" -size 286x86 xc:none -fill '#1f6b42' -draw "roundrectangle 0,0 285,85 10,10" \
  "PNG32:$out/button_ocr_sub_b1_select@2x.png"

# The picture sent with shares: a white magnifier on the brand green.
"$convert" -size 120x120 xc:"$green" -fill none -stroke white -strokewidth 10 \
  -draw "circle 52,52 52,22" -draw "line 74,74 98,98" "PNG32:$out/image_share_icon.png"
