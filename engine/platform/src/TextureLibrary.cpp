/*
 * Uploads pictures as GL textures and binds them to texture units by id. An id is the picture's
 * index in textures_, so Add must be called in id order. The destructor deletes all the names at
 * once and needs the GL context still current.
 */
#include "TextureLibrary.h"

#include <cassert>

namespace engine::platform {

TextureLibrary::~TextureLibrary() {
    if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
}

void TextureLibrary::Add(int id, const TextureData& texture) {
    assert(static_cast<std::size_t>(id) == textures_.size());
    (void)id;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are tightly packed; with GL's default alignment of 4, a grey picture 5 pixels wide
    // would be read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool grey = texture.channels == 1;
    glTexImage2D(GL_TEXTURE_2D, 0, grey ? GL_R8 : GL_RGBA8, texture.width, texture.height, 0, grey ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.rgba.data());
    // Pictures are drawn near their own size (UI, labels, the glyph field): no mipmaps, whose
    // making costs a software driver real start-up time.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_.push_back(name);
}

void TextureLibrary::Bind(int id, int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D,
                  id >= 0 && static_cast<std::size_t>(id) < textures_.size() ? textures_[static_cast<std::size_t>(id)] : 0);
}

}  // namespace engine::platform
