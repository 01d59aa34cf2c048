// The smaller picture over the view, each of its pixels drawn as a block: filtering it
// costs software GL as much again as the copy.
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = vec4(texelFetch(uTexture, ivec2(vUv * vec2(textureSize(uTexture, 0))), 0).rgb, 1.0);
}
