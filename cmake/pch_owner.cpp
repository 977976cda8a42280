// Anchors a precompiled header that other targets of its kind reuse.
