namespace cw { int appcoreAnchor = 0; }
