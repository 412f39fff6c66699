#!/usr/bin/env bash
# The code the game's state goes through calls no C library elementary function
# and no standard distribution: those differ between the native and the wasm
# build in the last bits (see platform/portable_math.h and platform/random.h).
# Drawing, sound decoding and the backends only show the state, so they may.
cd "$1" || exit 2
found=$(grep -rnE 'std::(sin|cos|tan|asin|acos|atan2?|sinh|cosh|tanh|exp2?|expm1|log(2|10|1p)?|pow|hypot|cbrt)\(|(uniform_int|uniform_real|normal|bernoulli)_distribution|std::shuffle\(' \
  --include='*.cpp' --include='*.h' platform components shell recipes finishing game tools/scenario |
  grep -vE '^platform/(render|audio|backend)/|^platform/portable_math\.cpp:')
if [ -n "$found" ]; then
  echo "use gloop::portable:: and the engine's draws here, not the C library's:"
  echo "$found"
  exit 1
fi
echo "the game's state uses only the portable functions"
