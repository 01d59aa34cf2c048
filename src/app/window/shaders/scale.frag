// The smaller picture scaled up to the view (cheaper on software GL than a scaling blit).
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = vec4(texture(uTexture, vUv).rgb, 1.0);
}
