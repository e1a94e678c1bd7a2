#!/usr/bin/env bash
# Installs what is missing, builds a release into build/release and starts the game.
# Options are passed to the game (build/release/game --help lists them); without
# any, it opens on the main menu (--battle content/battles/skirmish.json goes
# straight into a battle against one computer opponent).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DIRONFIELD_TESTS=OFF -DIRONFIELD_BENCH=OFF
cmake --build build/release --parallel 4
exec build/release/game "$@"
