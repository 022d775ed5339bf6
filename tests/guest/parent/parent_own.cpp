// SPDX-License-Identifier: MIT
int parent_own() { return 0; }
