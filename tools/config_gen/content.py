"""The rows of every table. Numbers are first drafts meant to be tuned in play."""

from content_text import Texts  # noqa: F401  (re-exported for gen_config)
import content_game
import content_char
import content_treasures


def build(texts):
    tables = {}
    tables.update(content_game.build(texts))
    tables.update(content_char.build(texts))
    tables.update(content_treasures.build(texts))
    return tables
