// Images: in-memory images, reading and writing image files.
