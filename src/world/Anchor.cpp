namespace cw { int gameAnchor = 0; }
