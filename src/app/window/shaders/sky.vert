// A band over the view at the far plane, from where the sky can first show up to the top:
// only pixels nothing covered are filled. Below the horizon the view is cleared to the
// horizon's colour, which is all the sky would show there.
uniform float uFrom;  // the band's lower edge, in the view's -1..1
out vec2 vNdc;

void main() {
    int k = gl_VertexID;  // two triangles
    vec2 p = vec2((k == 1 || k == 2 || k == 4) ? 1.0 : -1.0, (k == 2 || k == 4 || k == 5) ? 1.0 : uFrom);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
