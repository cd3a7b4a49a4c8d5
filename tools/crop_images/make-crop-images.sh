#!/usr/bin/env bash
# Draws the crop screen's images into the bundle with ImageMagick (Debian
# package "imagemagick"). Run again only to change them.
set -euo pipefail
out=${1:-"$(dirname "$0")/../../resources/bundle"}
convert=${CONVERT:-/usr/bin/convert}

# The rectangle's border: a thin white line with thick corners, stretched
# between 17-point caps.
"$convert" -size 40x40 xc:none -fill none -stroke white -strokewidth 1 -draw "rectangle 2,2 37,37" \
  -stroke none -fill white \
  -draw "rectangle 0,0 15,3" -draw "rectangle 0,0 3,15" \
  -draw "rectangle 24,0 39,3" -draw "rectangle 36,0 39,15" \
  -draw "rectangle 0,36 15,39" -draw "rectangle 0,24 3,39" \
  -draw "rectangle 24,36 39,39" -draw "rectangle 36,24 39,39" \
  "PNG32:$out/image_crop_editor_border.png"

button() {  # fill mark out
  "$convert" -size 44x44 xc:none -fill "$1" -draw "circle 22,22 22,1" \
    -fill none -stroke white -strokewidth 3 -draw "$2" "PNG32:$3"
}
check="polyline 12,23 19,30 32,15"
cross="line 14,14 30,30 line 30,14 14,30"
button '#29a88c' "$check" "$out/button_camera_crop_confirm.png"
button '#1d7a66' "$check" "$out/button_camera_crop_confirm_down.png"
button '#555555' "$cross" "$out/button_camera_crop_cancel.png"
button '#333333' "$cross" "$out/button_camera_crop_cancel_down.png"

# The tip's icon: an exclamation mark in a ring.
"$convert" -size 32x32 xc:none -fill none -stroke white -strokewidth 2 -draw "circle 16,16 16,3" \
  -stroke none -fill white -draw "rectangle 15,8 17,19" -draw "rectangle 15,22 17,24" \
  "PNG32:$out/image_camera_tips_icon.png"
