"""Decodes BMP files with independent decoders for the written-file test.

  decode_bmp.py [--with pil|gdk-pixbuf] FILE...
      For every FILE writes FILE.rgb: width and height as two 32-bit
      little-endian numbers, then red, green, blue for every pixel, top row
      first; or FILE.err with the reason the decoder gave no picture.
  decode_bmp.py [--with pil|gdk-pixbuf] --check-rle
      Exits 0 when the decoder decodes small reference RLE files as the
      format defines them, 4 otherwise, printing what it got wrong.
  decode_bmp.py --with pil|gdk-pixbuf --version
      Exits 0 and prints the version when the decoder can be loaded.

Exits 3 when the decoder asked for cannot be loaded.
"""
import io
import struct
import sys


def load_pil():
    from PIL import Image
    import PIL

    def decode(data):
        with Image.open(io.BytesIO(data)) as image:
            image.load()
            rgb = image.convert("RGB")
            return rgb.width, rgb.height, rgb.tobytes()

    return PIL.__version__, decode


def load_gdk_pixbuf():
    import gi

    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf

    def decode(data):
        loader = GdkPixbuf.PixbufLoader.new_with_type("bmp")
        loader.write(data)
        loader.close()
        pixbuf = loader.get_pixbuf()
        width, height = pixbuf.get_width(), pixbuf.get_height()
        channels, stride = pixbuf.get_n_channels(), pixbuf.get_rowstride()
        pixels = pixbuf.get_pixels()
        out = bytearray()
        for y in range(height):
            row = pixels[y * stride:y * stride + width * channels]
            for x in range(width):
                out += row[x * channels:x * channels + 3]
        return width, height, bytes(out)

    version = "%d.%d.%d" % (GdkPixbuf.PIXBUF_MAJOR, GdkPixbuf.PIXBUF_MINOR, GdkPixbuf.PIXBUF_MICRO)
    return version, decode


DECODERS = {"pil": load_pil, "gdk-pixbuf": load_gdk_pixbuf}


def rle8_file(width, height, stream):
    """An 8-bit RLE file whose 256-entry table maps index i to gray level i."""
    table = b"".join(bytes((i, i, i, 0)) for i in range(256))
    offset = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(stream), 0, 0, 256, 256)
    body = info + table + bytes(stream)
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body


# Reference streams and the gray levels, top row first, that the format
# gives them: the pixels a stream does not set are 0.
REFERENCE_RLE = [
    ("end of bitmap before the last row", rle8_file(2, 2, [2, 5, 0, 1]), [0, 0, 5, 5]),
    ("delta within a row", rle8_file(4, 1, [1, 5, 0, 2, 2, 0, 1, 6, 0, 1]), [5, 0, 0, 6]),
    ("delta to the next row", rle8_file(2, 2, [1, 5, 0, 2, 0, 1, 1, 6, 0, 1]), [0, 6, 5, 0]),
]


def check_rle(decode):
    wrong = []
    for name, data, levels in REFERENCE_RLE:
        try:
            width, height, rgb = decode(data)
            got = list(rgb[0::3])
            if got != levels:
                wrong.append("%s: %s instead of %s" % (name, got, levels))
        except Exception as error:
            wrong.append("%s: %s: %s" % (name, type(error).__name__, error))
    for line in wrong:
        print(line)
    return 0 if not wrong else 4


def main(arguments):
    decoder = "pil"
    if arguments[:1] == ["--with"]:
        decoder = arguments[1]
        arguments = arguments[2:]
    try:
        version, decode = DECODERS[decoder]()
    except (ImportError, ValueError, KeyError) as error:
        print("%s cannot be loaded: %s" % (decoder, error), file=sys.stderr)
        return 3
    if arguments[:1] == ["--version"]:
        print(version)
        return 0
    if arguments[:1] == ["--check-rle"]:
        return check_rle(decode)
    for path in arguments:
        try:
            with open(path, "rb") as source:
                width, height, rgb = decode(source.read())
            with open(path + ".rgb", "wb") as out:
                out.write(struct.pack("<II", width, height) + rgb)
        except Exception as error:  # every failure is a finding for the test
            with open(path + ".err", "w") as out:
                out.write("%s: %s" % (type(error).__name__, error))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
