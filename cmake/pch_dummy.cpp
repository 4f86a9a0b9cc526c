// The precompiled header is built once from this file and reused by every target.
