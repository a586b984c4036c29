// placeholder until the first framework class lands
