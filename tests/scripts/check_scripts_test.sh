#!/usr/bin/env bash
# Proves that scripts/check-includes catches each kind of bad include (and passes the good ones)
# and that scripts/check-format catches an unformatted file. Each case is a one-file tree in a
# temporary folder, checked against the real module list.
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
export GR_MODULES_CMAKE="$repo/cmake/Modules.cmake"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# file | include | expected: "ok" or a part of the message
cases=(
  'platform/engine/A.cpp|"game/core/Log.h"|platform never includes game'
  'tests/platform/math/T.cpp|"game/core/Log.h"|platform never includes game'
  'platform/engine/A.cpp|"platform/physics/Rigidbody.h"|platform/physics comes after platform/engine'
  'platform/audio/A.cpp|"platform/render/Renderer.h"|platform/render comes after platform/audio'
  'game/core/A.cpp|"game/car/ShiftType.h"|game/car comes after game/core'
  'game/entity/A.h|"game/race/Race.h"|game/race comes after game/entity'
  'platform/widgets/A.cpp|"platform/engine/Time.h"|module platform/widgets is not in the module list'
  'game/ui/A.cpp|"game/widgets/W.h"|game/widgets is not in the module list'
  'game/car/A.cpp|<btBulletDynamicsCommon.h>|only platform/physics includes Bullet'
  'platform/engine/A.cpp|<LinearMath/btVector3.h>|only platform/physics includes Bullet'
  'platform/ui/A.cpp|<GLES3/gl3.h>|only platform/render includes GL'
  'game/quality/A.cpp|<EGL/egl.h>|only platform/render includes GL'
  'platform/sdk/A.cpp|<imgui_impl_opengl3.h>|only platform/render includes GL'
  'bench/platform/B.cpp|<SDL_opengles2.h>|only platform/render includes GL'
  'platform/physics/A.cpp|<BulletCollision/CollisionShapes/btBoxShape.h>|ok'
  'tests/platform/physics/T.cpp|<btBulletDynamicsCommon.h>|ok'
  'platform/render/A.cpp|<EGL/egl.h>|ok'
  'platform/render/A.cpp|"platform/ui/Canvas.h"|ok'
  'platform/physics/A.cpp|"platform/engine/Time.h"|ok'
  'game/car/A.cpp|"platform/app/Log.h"|ok'
  'game/car/A.cpp|"game/car/wheels/Wheel.h"|ok'
  'game/AssetTypes.cpp|"game/race/Race.h"|ok'
  'app/main.cpp|"game/race/Race.h"|ok'
  'tests/game/core/T.cpp|"game/entity/GameEntityLogic.h"|ok'
  'platform/sdk/A.cpp|<imgui.h>|ok'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$c"
  root="$work/case"
  rm -rf "$root"
  mkdir -p "$root/$(dirname "$file")"
  printf '#pragma once\n#include %s\n' "$include" >"$root/$file"
  out="$("$repo/scripts/check-includes" "$root" 2>&1)"
  rc=$?
  if [ "$expected" = ok ]; then
    [ $rc -eq 0 ] || { echo "FAIL: $file including $include was refused: $out"; failures=$((failures + 1)); }
  else
    if [ $rc -eq 0 ] || [[ "$out" != *"$expected"* ]] || [[ "$out" != *"$file:2:"* ]]; then
      echo "FAIL: $file including $include: wanted \"$expected\" at $file:2, got (rc $rc): $out"
      failures=$((failures + 1))
    fi
  fi
done

# The build's module list: a listed module that exists but cannot be built, a module without its
# tests and a folder that is not listed all stop the configure step; modules not begun are named.
module_cases=(
  'platform/engine/x.cpp|module platform/engine exists but'
  'platform/engine/CMakeLists.txt|tests/platform/engine/CMakeLists.txt does not'
  'platform/widgets/CMakeLists.txt|platform/widgets is not in the module list'
  'none|platform modules not begun yet (no folder): math engine'
)
for c in "${module_cases[@]}"; do
  IFS='|' read -r file expected <<<"$c"
  root="$work/project"
  rm -rf "$root"
  mkdir -p "$root/cmake"
  cp "$repo/cmake/Modules.cmake" "$root/cmake/"
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(Probe NONE)\ninclude(cmake/Modules.cmake)\ngr_add_modules(sources platform)\ngr_add_modules(tests platform)\n' >"$root/CMakeLists.txt"
  if [ "$file" != none ]; then
    mkdir -p "$root/$(dirname "$file")"
    touch "$root/$file"
  fi
  out="$(cmake -S "$root" -B "$root/build" 2>&1)"
  rc=$?
  if [[ "$out" != *"$expected"* ]] || { [ "$file" != none ] && [ $rc -eq 0 ]; }; then
    echo "FAIL: configure with $file: wanted \"$expected\" (rc $rc): $out"
    failures=$((failures + 1))
  fi
done

# An unformatted file is named; once formatted it passes.
if command -v clang-format >/dev/null; then
  cp "$repo/.clang-format" "$work/"
  printf 'int  f( int x ){return x;}\n' >"$work/bad.cpp"
  out="$("$repo/scripts/check-format" "$work/bad.cpp" 2>&1)"
  [ $? -ne 0 ] && [[ "$out" == *bad.cpp* ]] || { echo "FAIL: check-format passed an unformatted file: $out"; failures=$((failures + 1)); }
  clang-format -i "$work/bad.cpp"
  "$repo/scripts/check-format" "$work/bad.cpp" || { echo "FAIL: check-format refused a formatted file"; failures=$((failures + 1)); }
else
  echo "FAIL: clang-format is not installed"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "all ${#cases[@]} include cases, ${#module_cases[@]} module-list cases and the format case behave"
exit $((failures > 0))
