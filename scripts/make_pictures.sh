#!/usr/bin/env bash
# Draws the program's own pictures with ImageMagick. The outputs are committed; run this only
# to change them. The two large pictures of the phone login are 8-bit RGB at the size they are
# shown: Qt loads them without converting or scaling them, work it would spread over pooled
# threads.
set -euo pipefail
out=$(cd "$(dirname "$0")/../stratdesk/resources/pictures" && pwd)
font=$(fc-match -f '%{file}' 'WenQuanYi Zen Hei' 2>/dev/null || true)
fontarg=(); [ -n "$font" ] && fontarg=(-font "$font")
convert -size 38x44 xc:none -fill '#2d6cdf' -draw 'roundrectangle 1,1 36,42 8,8' \
  -fill white -pointsize 30 "${fontarg[@]}" -gravity center -annotate +0+0 '?' "$out/help2.png"
# The phone login background: field frames, the check box caption, the settings and close
# icons and the registration hint are drawn where the dialog's hit areas lie.
convert -size 641x400 gradient:'#0b2a4a'-'#1d6fa5' \
  -fill '#ffffff22' -draw 'circle 560,60 640,60' -draw 'circle 80,360 150,360' \
  -fill white -pointsize 28 "${fontarg[@]}" -gravity northwest -annotate +40+30 '澜川证券 · 策略工作站' \
  -pointsize 16 -annotate +40+74 '手机号登录' \
  -stroke '#c9d6f5' -strokewidth 1 -fill white \
  -draw 'roundrectangle 39,112 361,155 6,6' -draw 'roundrectangle 39,165 251,207 6,6' \
  -draw 'roundrectangle 259,165 363,206 6,6' \
  -stroke none -fill white -pointsize 13 -annotate +60+217 '记住手机号' \
  -fill '#cfe0ff' -pointsize 13 -annotate +110+300 '未注册？下载APP注册 (点此扫码)' \
  -stroke white -strokewidth 2 -fill none -draw 'circle 586,18 586,25' \
  -draw 'line 586,9 586,12' -draw 'line 586,24 586,27' -draw 'line 577,18 580,18' -draw 'line 592,18 595,18' \
  -draw 'line 608,12 621,25' -draw 'line 621,12 608,25' \
  -stroke none -fill '#ffffffcc' -pointsize 15 -gravity northwest -annotate +420+150 '策略 · 信号 · 监控' \
  -alpha off -depth 8 "PNG24:$out/login_lanchuan.png"
convert -size 324x378 xc:white -fill black \
  -draw 'rectangle 20,20 110,110' -draw 'rectangle 214,20 304,110' -draw 'rectangle 20,214 110,304' \
  -fill white -draw 'rectangle 35,35 95,95' -draw 'rectangle 229,35 289,95' -draw 'rectangle 35,229 95,289' \
  -fill black -draw 'rectangle 50,50 80,80' -draw 'rectangle 244,50 274,80' -draw 'rectangle 50,244 80,274' \
  -draw 'rectangle 130,30 150,50' -draw 'rectangle 160,70 190,90' -draw 'rectangle 130,130 200,150' \
  -draw 'rectangle 220,140 250,200' -draw 'rectangle 140,220 170,290' -draw 'rectangle 200,230 300,250' \
  -draw 'rectangle 260,270 300,300' -draw 'rectangle 180,270 220,300' \
  -pointsize 18 "${fontarg[@]}" -gravity south -annotate +0+25 '扫码关注' \
  -resize '159x184!' -alpha off -depth 8 "PNG24:$out/qrcode_lanchuan.png"
convert -size 16x16 xc:none -fill '#e02020' -draw 'polygon 8,1 15,14 1,14' "$out/111.png"
convert -size 16x16 xc:none -fill '#20a040' -draw 'polygon 1,2 15,2 8,15' "$out/222.png"
for f in "$out"/*.png; do identify -format '%f %wx%h\n' "$f"; done
