#!/bin/sh
# The image decoder beside the branding test's program: the real decoder, linked beside it as
# palvento-image-decoder.real, unless the test has set PALVENTO_TEST_DECODER_STALLS: then a
# decoder that waits for what never comes, moving no byte.
if [ -n "${PALVENTO_TEST_DECODER_STALLS:-}" ]; then
    exec sleep 600
fi
exec "$(dirname "$0")/palvento-image-decoder.real"
