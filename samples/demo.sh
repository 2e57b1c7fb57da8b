#!/usr/bin/env bash
# The demonstration: until the host program exists, runs the test host's
# read sequence on a generated sample.
set -euo pipefail
build="${1:-build}"
"$build/tests/test_entry" --gtest_brief=1
