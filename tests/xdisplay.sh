#!/bin/sh
# KIVSCRIPT WORKDIR: runs a window program on a private Xvfb display and
# prints the GL driver libraries it has mapped once its window is up.
set -eu
kiv=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"
printf 'ウィンドウ１を作る\n「up」を「%s/up.txt」へ追加保存\n待機\n' "$dir" > idle.kiv
Xvfb -displayfd 3 -nolisten tcp 3>display.txt >/dev/null 2>&1 &
xvfb=$!
kiv_pid=""
trap 'if [ -n "$kiv_pid" ]; then kill "$kiv_pid" 2>/dev/null || true; fi; kill "$xvfb" 2>/dev/null || true' EXIT
i=0
while [ ! -s display.txt ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
[ -s display.txt ] || { echo "Xvfb did not start"; exit 1; }
XDG_RUNTIME_DIR=$dir DISPLAY=:$(cat display.txt) QT_QPA_PLATFORM=xcb "$kiv" /run idle.kiv </dev/null >/dev/null 2>&1 &
kiv_pid=$!
i=0
while [ ! -s up.txt ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i + 1)); done
[ -s up.txt ] || { echo "the window program did not come up"; exit 1; }
grep -E '_dri\.so|libLLVM|libGLX_mesa' "/proc/$kiv_pid/maps" | awk '{ print $6 }' | sort -u
